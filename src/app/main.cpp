// The entry point: picks the front-end from the options and runs the program.
#include <cstdio>

int main() {
  std::puts("giudizio: in costruzione");
  return 0;
}
