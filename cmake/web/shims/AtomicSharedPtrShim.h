// std::atomic<std::shared_ptr<T>> for libc++ 13, which lacks the C++20 specialization. It is
// built on the C++11 free functions (std::atomic_load and friends) that libc++ does have, and
// offers the members this code base uses.
#pragma once
#ifdef __cplusplus
#include <atomic>
#include <memory>
#if !defined(__cpp_lib_atomic_shared_ptr)

namespace std {
template <class T>
struct atomic<shared_ptr<T>> {
  atomic() noexcept = default;
  atomic(shared_ptr<T> value) noexcept : _value(std::move(value)) {}
  atomic(const atomic&) = delete;
  atomic& operator=(const atomic&) = delete;

  shared_ptr<T> load(memory_order order = memory_order_seq_cst) const noexcept {
    return std::atomic_load_explicit(&_value, order);
  }
  operator shared_ptr<T>() const noexcept { return load(); }
  void store(shared_ptr<T> value, memory_order order = memory_order_seq_cst) noexcept {
    std::atomic_store_explicit(&_value, std::move(value), order);
  }
  void operator=(shared_ptr<T> value) noexcept { store(std::move(value)); }
  shared_ptr<T> exchange(shared_ptr<T> value, memory_order order = memory_order_seq_cst) noexcept {
    return std::atomic_exchange_explicit(&_value, std::move(value), order);
  }
  bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                             memory_order order = memory_order_seq_cst) noexcept {
    return std::atomic_compare_exchange_weak_explicit(&_value, &expected, std::move(desired), order, order);
  }
  bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order order = memory_order_seq_cst) noexcept {
    return std::atomic_compare_exchange_strong_explicit(&_value, &expected, std::move(desired), order, order);
  }

 private:
  shared_ptr<T> _value;
};
}  // namespace std

#endif
#endif
