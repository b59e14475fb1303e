#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// The one way the code below the view reports a failure: a value, or an error that says
// what went wrong in words a user can read. Exceptions stay for bugs and bad_alloc.
namespace vadem {

struct Error {
    std::string message;
};

// An `expected`-like result (std::expected is C++23; the toolchains we build with lack it).
template <typename T>
class [[nodiscard]] Result {
public:
    // Anything a T can be made from, as std::expected takes it (a Command for a
    // Result<std::optional<Command>>, say).
    // The requires clause keeps Result and Error out, so copies and moves still go to their
    // own constructors (the check does not read requires clauses).
    // NOLINTBEGIN(bugprone-forwarding-reference-overload)
    template <typename U = T>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
             !std::is_same_v<std::remove_cvref_t<U>, Error>) Result(U&& value)
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    // NOLINTEND(bugprone-forwarding-reference-overload)
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Error& error() const {
        assert(!ok_);
        return error_;
    }

private:
    Error error_;
    bool ok_ = true;
};

inline Error fail(std::string message) {
    return Error{std::move(message)};
}

}  // namespace vadem
