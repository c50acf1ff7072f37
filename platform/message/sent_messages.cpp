// Messages sent across threads. A window's procedure runs on the thread that
// made it, so a send from another thread waits in that thread's queue until
// the thread retrieves messages (GetMessageW, PeekMessageW, a modal loop, or
// a send of its own that waits), and the sender waits for the answer. While
// waiting the sender serves what is sent to it, so two threads sending to
// each other do not wait for ever.
#include "message/queue_internal.h"
#include "velwin/last_error.h"
#include "velwin/process.h"
#include "velwin/sent_messages.h"

namespace velwin::window {

void AnswerSendsToLocked(Queue& q, HWND hwnd) {
  for (auto it = q.sent.begin(); it != q.sent.end();) {
    if ((*it)->hwnd != hwnd) {
      ++it;
      continue;
    }
    (*it)->done = true;
    QueueLocked((*it)->sender).wake.notify_all();
    it = q.sent.erase(it);
  }
}

bool ServeSentLocked(std::unique_lock<std::mutex>& lock, Queue& q) {
  bool served = false;
  while (!q.sent.empty()) {
    const std::shared_ptr<SentMessage> m = q.sent.front();
    q.sent.pop_front();
    Window* w = FindLocked(m->hwnd);
    const WNDPROC proc = w ? w->proc : nullptr;
    lock.unlock();
    const LRESULT result = proc ? proc(m->hwnd, m->message, m->wparam, m->lparam) : 0;
    lock.lock();
    m->result = result;
    m->done = true;
    QueueLocked(m->sender).wake.notify_all();
    served = true;
  }
  return served;
}

size_t SentWaiting(DWORD thread) {
  std::lock_guard lock(GetState().lock);
  return QueueLocked(thread).sent.size();
}

LRESULT SendToThread(HWND hwnd, DWORD thread, UINT message, WPARAM wparam, LPARAM lparam) {
  auto& state = GetState();
  std::unique_lock lock(state.lock);
  if (!FindLocked(hwnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, LRESULT{0});
  auto m = std::make_shared<SentMessage>();
  m->hwnd = hwnd;
  m->message = message;
  m->wparam = wparam;
  m->lparam = lparam;
  m->sender = GetCurrentThreadId();
  Queue& target = QueueLocked(thread);
  target.sent.push_back(m);
  target.wake.notify_all();
  Queue& own = OwnQueueLocked();
  // What was sent here runs before the answer is taken: a thread that sent
  // to us before answering us is served, not left waiting for a window
  // that may be gone by then.
  for (;;) {
    if (ServeSentLocked(lock, own)) continue;
    if (m->done) break;
    own.wake.wait(lock);
  }
  return m->result;
}

}  // namespace velwin::window
