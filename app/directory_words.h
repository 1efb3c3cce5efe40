// How the lines on the console and on standard error name the current
// directory: by its path, or, when the path cannot be read, in words that
// still say which directory is meant.
#ifndef KEPSTAMP_APP_DIRECTORY_WORDS_H_
#define KEPSTAMP_APP_DIRECTORY_WORDS_H_

#include <string>
#include <string_view>

namespace kepstamp {

// "the directory /srv/accounts"; "the current directory" when path is
// empty.
std::string TheDirectory(std::string_view path);

// " in /srv/accounts"; " in the current directory" when path is empty.
std::string InDirectory(std::string_view path);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_DIRECTORY_WORDS_H_
