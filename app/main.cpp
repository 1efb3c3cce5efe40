// The kepstamp program: keeps period-end copies of a set of data files.
#include "app/run_sequence.h"
#include "app/runtime_failures.h"
#include "platform/make_system.h"

int main(int argc, char** argv) {
  // Never destroyed: a run ends through System::Exit.
  std::unique_ptr<kepstamp::System> system = kepstamp::MakeSystem(argc, argv);
  kepstamp::RouteRuntimeFailuresTo(system.get());
  kepstamp::RunKepstamp(*system);
}
