#pragma once
// Environment variables for tests.
#include <cstdlib>
#include <string>

namespace testsupport {

// Sets the variable; null removes it.
inline void setEnvironment(const char *name, const char *value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value) setenv(name, value, 1);
  else unsetenv(name);
#endif
}

// Sets an environment variable (null removes it) for the scope's life.
class EnvScope {
 public:
  EnvScope(const char *name, const char *value) : name_(name) {
    const char *old = getenv(name);
    had_ = old != nullptr;
    if (old) old_ = old;
    setEnvironment(name, value);
  }
  ~EnvScope() { setEnvironment(name_.c_str(), had_ ? old_.c_str() : nullptr); }
  EnvScope(const EnvScope &) = delete;
  EnvScope &operator=(const EnvScope &) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace testsupport
