/*
 * Runs RunVsthost on the arguments after the program name and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "VsthostCli.h"

int main(int argc, char** argv) {
  return vsthost::RunVsthost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
