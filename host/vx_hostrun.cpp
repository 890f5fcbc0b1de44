// vx_hostrun: the host's run command, from the text to Execute.
#include "host/vx_hostlogic.h"

namespace vx {

bool TvxHost::RunCommand(const String& Text) {
  Prepare(Text);
  if (!FScript->Compile()) {
    FSurface.ShowMessageBox(SCompileErrorPrefix + FScript->ErrorMsg());
    return false;
  }
  FScript->Execute();
  return true;
}

}  // namespace vx
