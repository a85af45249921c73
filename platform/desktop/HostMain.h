// The whole desktop host behind main(): the program's life from the command line to its exit
// status (0 after a normal end, 1 when the game could not run or its screenshot could not be
// written, 2 for a bad command line or script).
#pragma once

int runHost(int argc, char** argv);
