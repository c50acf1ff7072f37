// The process-wide drawing token.
#include "gs_token.h"

namespace Qvpf {

CGSToken& CGSToken::Instance() {
  static CGSToken token;
  return token;
}

}  // namespace Qvpf
