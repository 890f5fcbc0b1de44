// A surface that records what the host logic asks of the window.
#pragma once

#include <ostream>
#include <vector>

#include "host/vx_hostlogic.h"

namespace vx {

// Readable failure output for texts.
inline void PrintTo(const String& s, std::ostream* os) { *os << '"' << s.toUtf8() << '"'; }

}  // namespace vx

namespace vx::test {

class TRecordingSurface : public TvxHostSurface {
public:
  void ShowMessageBox(const String& Text) override { Messages.push_back(Text); }
  void SetScreenCursor(TvxCursor Cursor) override { Cursors.push_back(Cursor); }
  void ProcessMessages() override { ++Pumps; }

  std::vector<String> Messages;
  std::vector<TvxCursor> Cursors;
  int Pumps = 0;
};

}  // namespace vx::test
