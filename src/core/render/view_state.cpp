#include "core/render/view_state.h"
