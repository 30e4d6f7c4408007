// The program's entry point, as DOS would start it: the hosts call it once
// the machine is ready, and take its result as the exit code.
#pragma once

int ProgramMain();
