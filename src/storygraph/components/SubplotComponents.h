#pragma once
// The story flavour's component base: every story node component derives from it.

#include "storygraph/flow/NodeComponent.h"

/// The story components' group base: it adds nothing but its group.
class SubplotComponents : public Flow::NodeComponent {};
