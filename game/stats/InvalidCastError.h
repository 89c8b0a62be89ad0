#pragma once
// game/stats/InvalidCastError.h — an invalid cast that says what went wrong (std::bad_cast cannot
// carry a message). Thrown for defaults the store cannot load: a programming error.
#include <string>
#include <typeinfo>

namespace VelStats {

class InvalidCastError : public std::bad_cast {
 public:
  explicit InvalidCastError(std::string message) : _message(std::move(message)) {}
  const char* what() const noexcept override { return _message.c_str(); }

 private:
  std::string _message;
};

}  // namespace VelStats
