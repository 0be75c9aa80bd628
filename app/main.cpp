// The vadazu executable.
#include "app/App.h"

int main(int argc, char** argv) { return vz::app::Main(argc, argv); }
