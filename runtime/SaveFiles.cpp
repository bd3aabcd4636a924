/*
 * Runs a save on blocking storage as an optional copy of the present file, then a replacement, and
 * calls done before returning. A failed copy skips the replacement. A failure without a kind gets
 * one from its error text.
 */
#include "runtime/SaveFiles.h"

#include <cerrno>
#include <cstring>

namespace rt {

void BlockingSaveFiles::startReplace(std::string_view name, std::string_view bytes, std::string_view keepAs,
                                     WriteDone done) {
  WriteResult r;
  if (!keepAs.empty()) {
    r = copy(name, keepAs);
    if (!r.ok) r.error = "the file cannot be kept as " + where(keepAs) + " first: " + r.error;
  }
  if (keepAs.empty() || r.ok) r = replace(name, bytes);
  if (!r.ok && r.problem == SaveProblem::Other) r.problem = problemOfSystemError(r.error);
  done(r);
}

SaveProblem problemOfSystemError(std::string_view error) {
  const struct {
    int code;
    SaveProblem problem;
  } kinds[] = {{ENOSPC, SaveProblem::NoSpace},       {EDQUOT, SaveProblem::NoSpace},
               {EFBIG, SaveProblem::NoSpace},        {EACCES, SaveProblem::NoPermission},
               {EPERM, SaveProblem::NoPermission},   {EROFS, SaveProblem::NoPermission}};
  // Only the ending is compared, so "flushing the folder: " before the ENOSPC text still gives
  // NoSpace.
  for (const auto& kind : kinds)
    if (error.ends_with(std::strerror(kind.code))) return kind.problem;
  return SaveProblem::Other;
}

}  // namespace rt
