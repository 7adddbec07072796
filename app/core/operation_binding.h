#pragma once
// Binds an App member function as a bound operation: the handler checks the argument count,
// decodes each argument into the member's parameter type and gives the member's result as JSON.
// Everything is deduced from the member's signature, so the operations table names each
// operation once and every mismatch is reported by the same code.
//
// Results as JSON: nothing (void, Result<void>) is null; an error is the call's error; a list is
// null when empty (as the page expects of an empty listing), else an array of its items' JSON; a
// shared record is null when absent; a text is a JSON string; any other record is its toJson.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/core/bound_operations.h"
#include "app/core/operation_arguments.h"

namespace vh {

namespace binding {

template <class T>
json::Value resultJson(const T& value) {
  return toJson(value);
}
inline json::Value resultJson(const std::string& text) {
  return json::Value(text);
}
template <class T>
json::Value resultJson(const std::vector<T>& items) {
  return listOrNull(items);
}
template <class T>
json::Value resultJson(const std::shared_ptr<T>& record) {
  if (!record) return nullptr;
  return toJson(*record);
}

template <class T>
inline constexpr bool isResult = false;
template <class T>
inline constexpr bool isResult<Result<T>> = true;

// Calls the function and gives what it returned as a JSON result.
template <class Call>
Result<json::Value> answer(Call&& call) {
  using Returned = std::invoke_result_t<Call>;
  if constexpr (std::is_void_v<Returned>) {
    call();
    return json::Value(nullptr);
  } else if constexpr (std::is_same_v<Returned, Result<void>>) {
    if (auto done = call(); !done) return std::unexpected(done.error());
    return json::Value(nullptr);
  } else if constexpr (isResult<Returned>) {
    auto returned = call();
    if (!returned) return std::unexpected(returned.error());
    return resultJson(*returned);
  } else {
    return resultJson(call());
  }
}

template <class Member>
struct MemberSignature;
template <class Owner, class Returned, class... Parameters>
struct MemberSignature<Returned (Owner::*)(Parameters...)> {
  using Arguments = std::tuple<std::decay_t<Parameters>...>;
};

// Decodes the arguments in order; the first that does not read is the error.
template <class Arguments, size_t... Index>
Result<Arguments> decodeArguments(std::string_view operation, const json::Value& arguments,
                                  std::index_sequence<Index...>) {
  Arguments decoded;
  std::optional<Error> failure;
  auto decodeOne = [&]<size_t I>() {
    if (failure) return;
    auto value = decodeArgument<std::tuple_element_t<I, Arguments>>(operation, arguments, I);
    if (!value) {
      failure = value.error();
      return;
    }
    std::get<I>(decoded) = std::move(*value);
  };
  (decodeOne.template operator()<Index>(), ...);
  (void)decodeOne;  // an operation without arguments expands the fold to nothing
  if (failure) return std::unexpected(*failure);
  return decoded;
}

}  // namespace binding

// The handler of operation `name` served by `member` of `owner`.
template <auto member, class Owner>
OperationHandler bindOperation(Owner& owner, std::string_view name) {
  using Arguments = typename binding::MemberSignature<decltype(member)>::Arguments;
  constexpr size_t count = std::tuple_size_v<Arguments>;
  return [&owner, name = std::string(name)](const json::Value& arguments) -> Result<json::Value> {
    if (auto counted = checkArgumentCount(name, arguments, count); !counted)
      return std::unexpected(counted.error());
    auto decoded =
        binding::decodeArguments<Arguments>(name, arguments, std::make_index_sequence<count>());
    if (!decoded) return std::unexpected(decoded.error());
    return binding::answer([&] {
      return std::apply([&](auto&... values) { return (owner.*member)(values...); }, *decoded);
    });
  };
}

}  // namespace vh
