-- Links between the Markdown documents point at their HTML pages: "x.md" and "x.md#part"
-- become "x.html" and "x.html#part". A link to a file of the repository that does not exist
-- is reported (below).
local page_dir = (PANDOC_STATE.input_files[1] or ""):match("^(.*)/") or "."
local missing = {}

function Link(el)
  local target = el.target
  if target:match("^%a[%w+.-]*:") or target:match("^#") then return el end
  local file = target:gsub("#.*$", "")
  if file ~= "" then
    local f = io.open(page_dir .. "/" .. file, "r")
    if f then f:close() else table.insert(missing, target) end
  end
  el.target = target:gsub("%.md$", ".html"):gsub("%.md#", ".html#")
  return el
end

-- A picture is checked the same way.
function Image(el)
  local f = io.open(page_dir .. "/" .. el.src, "r")
  if f then f:close() else table.insert(missing, el.src) end
  return el
end

-- The page's own first heading is its title (pandoc writes the title above the contents), so it
-- is not repeated in the body.
local seen_title = false
function Header(el)
  if el.level == 1 and not seen_title then
    seen_title = true
    return {}
  end
  return el
end

-- With DOCS_STRICT set (the test does) a dead link fails the page; otherwise it is reported.
function Pandoc(doc)
  if #missing > 0 then
    local message = (PANDOC_STATE.input_files[1] or "") .. ": links to missing files: " .. table.concat(missing, ", ")
    if os.getenv("DOCS_STRICT") then error(message) end
    io.stderr:write("make_docs: warning: " .. message .. "\n")
  end
  return doc
end
