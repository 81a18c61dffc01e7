#pragma once
// SIGTERM, SIGINT and SIGHUP end the engine the way a confirmed close does, without the
// question: the handlers only note the request, and the back ends hand it to the engine as an
// EventType::Terminate event at the next poll (or inside a modal box).
namespace talemill::platform {

// Installs the handlers, and keeps SDL from turning these signals into close requests.
void InstallTerminationHandlers();
// A termination signal has arrived (stays true).
bool TerminationRequested();

}  // namespace talemill::platform
