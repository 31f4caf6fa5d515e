// The program's entry point; everything happens in run.
#include "app/launch_options.hpp"
#include "app/run.hpp"
#include "base/embedded_files.hpp"

KORVI_DECLARE_EMBEDDED(korvi_page)

int main(int argc, char** argv) {
  korvi::app::run(korvi::app::parse_launch_options(argc, argv), korvi::embedded::korvi_page);
}
