// korvi-test-restart-marker: the "new version" that the updater's tests
// install, a real program of this machine (the updater installs nothing
// else). Started, it leaves "restarted" and its arguments in the file
// restart-marker of $HOME, so a test sees that the restart ran it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* home = std::getenv("HOME");
  if (!home) return 2;
  std::string line = "restarted";
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  line += "\n";
  std::FILE* marker = std::fopen((std::string(home) + "/restart-marker").c_str(), "w");
  if (!marker) return 1;
  const bool written = std::fputs(line.c_str(), marker) >= 0;
  return std::fclose(marker) == 0 && written ? 0 : 1;
}
