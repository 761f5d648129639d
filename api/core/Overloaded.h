#pragma once

namespace orvane {

// One visitor made of several lambdas, for std::visit.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for clang before 17, which does not deduce an aggregate's arguments itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace orvane
