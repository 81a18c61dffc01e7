/*
 * Keeps due work and deferred work as two masks in `st.pending`, and runs the due kinds through
 * one function table indexed by kind.
 */
#include "core/pending_work.h"

#include "core/engine_state.h"

namespace talemill {

void SetPendingWork(EngineState& st, PendingWork kind) { st.pending.bits |= PendingBit(kind); }

void ClearPendingWork(EngineState& st, PendingWork kind) {
  st.pending.bits &= ~PendingBit(kind);
  // Otherwise PromoteBeforeUnplain would later raise the cancelled work again.
  st.pending.beforeUnplain &= ~PendingBit(kind);
}

void SetPendingBeforeUnplain(EngineState& st, PendingWork kind) { st.pending.beforeUnplain |= PendingBit(kind); }

bool IsWorkPending(const EngineState& st, PendingWork kind) { return (st.pending.bits & PendingBit(kind)) != 0; }

void RegisterPendingWork(EngineState& st, PendingWork kind, PendingWorkFn work) {
  st.pending.work[static_cast<size_t>(kind)] = work;
}

void RunPendingWork(EngineState& st) {
  for (size_t i = 0; i < static_cast<size_t>(PendingWork::Count); ++i) {
    const auto kind = static_cast<PendingWork>(i);
    // Tested afresh each turn: work that sets a later kind's bit gets it run in this pass, an
    // earlier kind's waits for the next call.
    if (!IsWorkPending(st, kind)) continue;
    PendingWorkFn work = kind == PendingWork::Reset ? st.hooks.softReset : st.pending.work[i];
    if (work) {
      work(st);  // clears the bit when done, or keeps it to run again
    } else {
      ClearPendingWork(st, kind);
    }
  }
}

void ShareStatementMarks(EngineState& st, const uint8_t* bits, size_t size, MarkWorkFn work) {
  // A null `work` or zero size shares nothing, so a nonzero `size` implies a callable `work`.
  st.pending.marks = work && size != 0 ? StatementMarks{bits, size, work} : StatementMarks{};
}

void DropStatementMarks(EngineState& st) { st.pending.marks = StatementMarks{}; }

}  // namespace talemill
