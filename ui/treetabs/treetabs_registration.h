#pragma once

namespace Qvpf {

// Hands the factory the makers of the tree tabs.
void RegisterTreeTabClasses();

}  // namespace Qvpf
