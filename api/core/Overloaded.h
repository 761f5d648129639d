#pragma once

namespace orvane {

// One visitor made of several lambdas, for std::visit.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

} // namespace orvane
