/*
 * Passes the arguments after argv[0] to RunVitrina, whose result becomes the exit status.
 */
#include <string>
#include <vector>

#include "VitrinaApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vitrina::RunVitrina(args);
}
