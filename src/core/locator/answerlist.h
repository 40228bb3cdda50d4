#pragma once

#include "core/locator/locatordatagram.h"

#include <memory>
#include <vector>

// The answers a command has accepted, in arrival order; the list owns them.
using TAnswerList = std::vector<std::unique_ptr<TLocatorAnswer>>;
