// vx_types: small records shared by every layer.
#pragma once

namespace vx {

// A point: X is a column, Y a line (both from 1 for text positions).
struct TPoint {
  int X = 0;
  int Y = 0;
};

}  // namespace vx
