/* A library without TmilPlugInMain: exec_dll refuses it. */
int NotAnEntryPoint(void) { return 1; }
