// The program's entry on the desktop; everything else is the host library (HostMain.h).
#include "HostMain.h"

int main(int argc, char** argv) { return runHost(argc, argv); }
