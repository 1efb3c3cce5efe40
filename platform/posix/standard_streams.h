// Standard input, output and error that the run was started without.
//
// A closed descriptor 0, 1 or 2 is handed by the system to the next file
// opened: the log or a copy would then become standard output, and console
// text would go into it. Each one closed is opened on /dev/null before the
// run opens anything else.
#ifndef KEPSTAMP_PLATFORM_POSIX_STANDARD_STREAMS_H_
#define KEPSTAMP_PLATFORM_POSIX_STANDARD_STREAMS_H_

namespace kepstamp {

struct StandardStreams {
  bool filled = false;         // none is closed now
  bool output_closed = false;  // standard output was closed at start
};

// Opens /dev/null on each of standard input, output and error that is
// closed. Not filled when /dev/null could not be opened.
StandardStreams FillClosedStandardStreams();

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_STANDARD_STREAMS_H_
