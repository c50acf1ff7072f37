#include "v3/usm_user.h"

#include <string.h>

#include <vector>

namespace {

void Unlink(usmUser* user) {
  usm_remove_user(user);
  user->next = user->prev = nullptr;
}

void Free(usmUser* user) {
  if (user->authKey) explicit_bzero(user->authKey, user->authKeyLen);
  if (user->privKey) explicit_bzero(user->privKey, user->privKeyLen);
  if (user->authKeyKu) explicit_bzero(user->authKeyKu, user->authKeyKuLen);
  if (user->privKeyKu) explicit_bzero(user->privKeyKu, user->privKeyKuLen);
  usm_free_user(user);
}

}  // namespace

void PmcV3UnlistUsers(const u_char* engine, size_t engine_length, const char* name) {
  // An empty name finds the library's own user of engine-ID discovery,
  // which is not in the list.
  if (!engine || engine_length == 0 || !name || !*name) return;
  while (usmUser* user = usm_get_user(engine, engine_length, name)) {
    Unlink(user);
    Free(user);
  }
}

void PmcV3UnlistUsers(const char* name) {
  if (!name || !*name) return;
  std::vector<usmUser*> named;
  for (usmUser* user = usm_get_userList(); user; user = user->next)
    if (user->name && strcmp(user->name, name) == 0) named.push_back(user);
  for (usmUser* user : named) {
    Unlink(user);
    Free(user);
  }
}

void PmcV3HeldUser::TakeFrom(const netsnmp_session* session) {
  Reset();
  if (!session->securityEngineID || session->securityEngineIDLen == 0 || !session->securityName ||
      !*session->securityName)
    return;
  user_ = usm_get_user(session->securityEngineID, session->securityEngineIDLen, session->securityName);
  if (user_) Unlink(user_);
}

void PmcV3HeldUser::Reset() {
  if (user_) Free(user_);
  user_ = nullptr;
}

PmcV3HeldUser::Exchange::Exchange(PmcV3HeldUser& held, const netsnmp_session* session)
    : held_(held), session_(session) {
  PmcV3UnlistUsers(session->securityName);
  if (held_.user_) usm_add_user(held_.user_);
}

PmcV3HeldUser::Exchange::~Exchange() {
  if (held_.user_)
    Unlink(held_.user_);
  else
    held_.TakeFrom(session_);
}
