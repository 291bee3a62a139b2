// EBuildError: a data source or an output that stops the build, with a
// message that names the file and the place in it.
#pragma once

#include <stdexcept>
#include <string>

class EBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
