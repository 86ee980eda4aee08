// Linked into the unit tests on Windows, which run without a wxApp: there the
// toolkit would show each log message (a file it could not remove, say) in a
// message box that nobody closes, and the test would hang. The messages go to
// standard error instead, as they do on Linux.
#include <wx/log.h>

namespace {

const bool kRegistroNoStderr = (wxLog::SetActiveTarget(new wxLogStderr), true);

}  // namespace
