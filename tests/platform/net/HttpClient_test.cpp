/*
 * Drives HTTP transfers against a loopback server and checks the state, error text, reply and log
 * lines they end with. A test first registers handlers through Serve, then obtains the client,
 * creates and sends requests, and steps the runtime until their callbacks have run. Handlers run
 * on server threads, so what they share with a test is either atomic or read after the matching
 * completion has arrived. Callbacks run inside StepUntil or Step on the test's own thread and
 * leave their results in an Outcome, which the assertions then read.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "NetTestFixture.h"
#include "platform/engine/Log.h"
#include "platform/net/BodySink.h"
#include "support/ClosedPort.h"
#include "platform/net/UrlEncoding.h"

namespace vitrina::net {
namespace {

using namespace std::chrono_literals;

// A loopback port with a listener whose accept queue is full, so connecting to it hangs.
class UnansweredPort {
 public:
  // Listens with a backlog of zero and then fills the queue with connections that nobody accepts.
  // A later connect to the port gets neither an acceptance nor a refusal, which is what separates
  // a connection time-out from the immediate refusal of a closed port.
  UnansweredPort() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address still has port 0 here, so bind lets the kernel pick a free one. getsockname
    // writes the chosen port back into the same struct, which the filler connects below then use
    // as their target.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    // The fillers are non-blocking because the ones that find the queue full would otherwise hang
    // this constructor. Their connect results are ignored for the same reason: some remain in
    // progress, and that is the wanted condition.
    for (int i = 0; i < 4; ++i) {
      const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(filler, reinterpret_cast<sockaddr*>(&address), length);
      fillers_.push_back(filler);
    }
  }
  ~UnansweredPort() {
    for (const int filler : fillers_) close(filler);
    close(listener_);
  }
  // The object owns raw descriptors. A copy would close the same numbers a second time, possibly
  // after the process had reused them for another socket.
  UnansweredPort(const UnansweredPort&) = delete;
  UnansweredPort& operator=(const UnansweredPort&) = delete;
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

using testing::ClosedPort;

// Holds what the latest callback reported. calls starts at 0, so a test can wait for it to rise
// and later check that it is still 1, which exposes a duplicate delivery. status and body are
// written only when there is a response and otherwise keep their previous values.
struct Outcome {
  int calls = 0;
  RequestState state = RequestState::Queued;
  int status = 0;
  std::string body;
  std::string error;
  bool hadResponse = false;
};

// The returned callback keeps a reference to the outcome, so the outcome must outlive the delivery
// and must not move in memory. State, error and body are copied out, so assertions do not depend
// on how long the request or response lives.
HttpRequest::Callback Record(Outcome& outcome) {
  return [&outcome](HttpRequest& request, const HttpResponse* response) {
    ++outcome.calls;
    outcome.state = request.state();
    outcome.error = request.error();
    outcome.hadResponse = response != nullptr;
    if (response) {
      outcome.status = response->statusCode();
      outcome.body = response->body();
    }
  };
}

TEST_F(NetTest, GetAndPostCarryTheirQueryAndFormFieldsAndReturnStatusHeadersAndBody) {
  // These are filled on the server's threads without a lock. The test reads them only after both
  // callbacks have run, when both handlers have produced their replies.
  std::string seen_method, seen_query, seen_body, seen_type;
  std::vector<std::pair<std::string, std::string>> seen_fields;
  Serve([&](httplib::Server& s) {
    s.Get("/list", [&](const httplib::Request& request, httplib::Response& response) {
      seen_method = request.method;
      seen_query = request.get_param_value("msisdn");
      response.status = 201;
      response.set_header("X-Reply", "sí");
      response.set_content("{\"título\": \"Películas\"}", "application/json");
    });
    s.Post("/login", [&](const httplib::Request& request, httplib::Response& response) {
      seen_body = request.body;
      seen_type = request.get_header_value("Content-Type");
      for (const auto& [key, value] : request.params) seen_fields.emplace_back(key, value);
      response.set_content("ok", "text/plain");
    });
  });
  HttpClient& http = Client();

  // A bare + in a query is decoded as a space by the server. PercentEncode turns "+34600" into
  // "%2B34600", so the handler gets the plus sign back.
  Outcome get;
  std::string reply_header;
  // Wraps Record so that a header can be read as well. The server sends X-Reply and the lookup
  // asks for x-reply, which pins that header names are matched without regard to case. The value
  // is copied inside the callback, where the response pointer is known to be valid.
  auto request = http.Create(Url("/list?msisdn=" + PercentEncode("+34600")), Method::Get,
                             [&](HttpRequest& r, const HttpResponse* response) {
                               Record(get)(r, response);
                               reply_header = response ? response->header("x-reply").value_or("") : "";
                             });
  request->Send();
  Outcome post;
  auto login = http.Create(Url("/login"), Method::Post, Record(post));
  login->AddField("login", "+34 600");
  login->AddField("password_pirn", "a&b#c=d");
  login->AddField("service_id", "110");
  login->Send();
  // Both requests are in flight together, so the wait needs both counters; either reply may come
  // first.
  StepUntil([&] { return get.calls > 0 && post.calls > 0; });

  EXPECT_EQ(get.state, RequestState::Finished);
  EXPECT_EQ(get.status, 201);
  EXPECT_EQ(get.body, "{\"título\": \"Películas\"}");
  EXPECT_EQ(reply_header, "sí");
  EXPECT_EQ(seen_method, "GET");
  EXPECT_EQ(seen_query, "+34600");

  EXPECT_EQ(post.state, RequestState::Finished);
  EXPECT_EQ(post.body, "ok");
  EXPECT_EQ(seen_type, "application/x-www-form-urlencoded");
  // The raw body pins the encoding and the field order. The plus becomes %2B, the space %20 rather
  // than +, and the &, # and = inside the second value become %26, %23 and %3D, so they cannot be
  // taken for separators.
  EXPECT_EQ(seen_body, "login=%2B34%20600&password_pirn=a%26b%23c%3Dd&service_id=110");
  // Sorting makes the comparison independent of the order in which the server's parameter map
  // yields the fields.
  std::sort(seen_fields.begin(), seen_fields.end());
  EXPECT_EQ(seen_fields, (std::vector<std::pair<std::string, std::string>>{
                             {"login", "+34 600"}, {"password_pirn", "a&b#c=d"}, {"service_id", "110"}}));
  EXPECT_EQ(get.calls, 1);
  EXPECT_EQ(post.calls, 1);
}

// Separates the arrival of a reply from its delivery. WaitForPostedCompletion waits until the
// completion is posted without running it, and the single Step after it must then run the callback
// exactly once.
TEST_F(NetTest, TheCompletionRunsOnTheUiThreadFromAFrameStepNeverBefore) {
  Serve([](httplib::Server& s) {
    s.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); });
  });
  HttpClient& http = Client();
  Outcome outcome;
  std::thread::id callback_thread;
  bool in_frame = false;
  auto request = http.Create(Url("/"), Method::Get, [&](HttpRequest& r, const HttpResponse* response) {
    Record(outcome)(r, response);
    callback_thread = std::this_thread::get_id();
    in_frame = runtime.InFrame();
  });
  EXPECT_EQ(request->state(), RequestState::Queued);
  request->Send();
  // Send changes the state before it returns, and the request counts as pending until its
  // completion is delivered, not merely until the reply arrives.
  EXPECT_EQ(request->state(), RequestState::Processing);
  EXPECT_EQ(http.pendingCount(), 1u);

  WaitForPostedCompletion();
  EXPECT_EQ(outcome.calls, 0);
  EXPECT_EQ(request->state(), RequestState::Processing);  // the reply is in, but not delivered yet
  runtime.Step();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.state, RequestState::Finished);
  // The test body calls Step itself, so its own thread plays the part of the UI thread here.
  EXPECT_EQ(callback_thread, std::this_thread::get_id());
  EXPECT_TRUE(in_frame);
  EXPECT_EQ(http.pendingCount(), 0u);
  // Extra frames give a completion that was posted twice the chance to run again and raise the
  // counter.
  runtime.StepFrames(3);
  EXPECT_EQ(outcome.calls, 1);

  // A finished request may be sent again.
  request->Send();
  StepUntil([&] { return outcome.calls == 2; });
  EXPECT_EQ(outcome.state, RequestState::Finished);
}

// Sends one request per kind of failure and waits for them together, so the slow cases overlap
// instead of adding up. Each must be delivered once, without a response, in its own state.
TEST_F(NetTest, FailedTransfersEndInTheStateOfTheirFailure) {
  Serve([this](httplib::Server& s) {
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& response) { server->Stall(response, 100); });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      // Far longer than the 200 ms time-out of the case that asks for this path, so the reply
      // cannot arrive in time.
      server->Sleep(3s);
      response.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      // A body set as a whole goes out with its length in the headers, so the 5000 bytes can be
      // refused against the 4096 limit before they are read.
      response.set_content(std::string(5000, 'x'), "text/plain");
    });
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
      // A chunked reply announces no length, so the client has to count what arrives. The provider
      // is called with the offset reached so far and adds 1000 bytes per call: the fifth piece
      // brings the total to 5000 and crosses the 4096 limit, long before the provider would end at
      // 20000.
      response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 20000) {
          sink.done();
          return true;
        }
        return sink.write(std::string(1000, 'y').data(), 1000);
      });
    });
    s.Get("/drop", [](const httplib::Request& request, httplib::Response&) { hostcommon::HostServer::Drop(request); });
  });
  HttpClient& http = Client();
  UnansweredPort unanswered;
  struct Case {
    std::string name;
    std::string url;
    std::chrono::milliseconds timeout;
    RequestState expected;
    std::string errorFragment;
    // The default lets most rows leave out the last two fields. A row that sets its own connect
    // time-out has to write {} here to reach the field after it.
    Outcome outcome = {};
    std::chrono::milliseconds connectTimeout = 0ms;  // 0: the client's
  };
  std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 0ms, RequestState::Error, "connect"},
      {"no connection", "http://127.0.0.1:" + std::to_string(unanswered.port()) + "/", 0ms,
       RequestState::ConnectionTimedOut, "", {}, 300ms},  // libcurl words this one several ways
      {"stalled reply", Url("/stall"), 0ms, RequestState::TimedOut, "too slow"},
      {"overall time-out", Url("/slow"), 200ms, RequestState::TimedOut, "timed out"},
      {"announced body too large", Url("/big"), 0ms, RequestState::Error, "larger than 4096 bytes"},
      {"streamed body too large", Url("/big-chunked"), 0ms, RequestState::Error, "larger than 4096 bytes"},
      {"dropped connection", Url("/drop"), 0ms, RequestState::Error, "reply"},
      {"other protocol", "ftp://127.0.0.1/file", 0ms, RequestState::Error, "ftp"},
      {"local file", "file:///etc/hostname", 0ms, RequestState::Error, "file"},
  };
  // The loop variable must be a reference, because Record keeps a reference to the outcome inside
  // the vector element. For the same reason the vector must not grow once requests are sent. The
  // local request pointer goes away after each round, yet the callback is still expected: a
  // request in flight does not depend on the caller holding it.
  for (Case& c : cases) {
    auto request = http.Create(c.url, Method::Get, Record(c.outcome));
    request->SetTimeout(c.timeout);
    if (c.connectTimeout > 0ms) request->SetConnectTimeout(c.connectTimeout);
    // With retry off, a dropped or refused connection is reported from its first attempt.
    request->SetAutomaticRetry(false);
    request->Send();
  }
  StepUntil([&] { return std::all_of(cases.begin(), cases.end(), [](const Case& c) { return c.outcome.calls > 0; }); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.outcome.calls, 1);
    // Comparing the names instead of the enum values makes a failed expectation readable.
    EXPECT_EQ(ToString(c.outcome.state), ToString(c.expected));
    EXPECT_FALSE(c.outcome.hadResponse);
    // An empty fragment is found at position 0 of any text, so rows with "" put no demand on the
    // error's wording.
    EXPECT_NE(c.outcome.error.find(c.errorFragment), std::string::npos) << c.outcome.error;
  }
}

// A reply that stalls on a kept-alive connection was sent over an open connection: it timed
// out, it did not fail to connect (a reused connection reports no connect time of its own).
TEST_F(NetTest, AStallOnAReusedConnectionIsATimeOutNotAConnectionTimeOut) {
  Serve([this](httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& response) { server->Stall(response, 100); });
  });
  HttpClient& http = Client();
  Outcome first;
  auto warm = http.Create(Url("/ok"), Method::Get, Record(first));
  warm->Send();
  // The first reply must be complete before the second request is sent. Otherwise its connection
  // would still be busy and the second request would open one of its own, which is not the case
  // under test.
  StepUntil([&] { return first.calls > 0; });
  ASSERT_EQ(first.state, RequestState::Finished);

  Outcome stalled;
  auto request = http.Create(Url("/stall"), Method::Get, Record(stalled));
  request->SetAutomaticRetry(false);
  request->Send();
  StepUntil([&] { return stalled.calls > 0; });
  EXPECT_EQ(ToString(stalled.state), ToString(RequestState::TimedOut)) << stalled.error;
}

// Both handlers return 6000 bytes, one with an announced length and one in chunks, so the limit is
// tried on both ways of learning the size.
TEST_F(NetTest, ARequestsOwnBodyLimitTakesThePlaceOfTheClientsForThatRequestOnly) {
  Serve([](httplib::Server& s) {
    s.Get("/announced", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(6000, 'x'), "text/plain");
    });
    s.Get("/streamed", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 6000) {
          sink.done();
          return true;
        }
        return sink.write(std::string(1000, 'y').data(), 1000);
      });
    });
  });
  HttpClient& http = Client();  // 4096 bytes per reply
  struct Case {
    std::string path;
    std::size_t limit;  // 0: the client's
    RequestState expected;
    std::string errorFragment;
    Outcome outcome = {};
  };
  // Against 6000 bytes, a limit of 8000 lets both replies through although they exceed the
  // client's 4096, and 5000 refuses both. The row with 0 falls back to 4096. The requests share
  // one client and run together, so a limit that leaked from one to another would change some
  // row's result.
  std::vector<Case> cases = {
      {"/announced", 8000, RequestState::Finished, ""},
      {"/streamed", 8000, RequestState::Finished, ""},
      {"/announced", 5000, RequestState::Error, "larger than 5000 bytes"},
      {"/streamed", 5000, RequestState::Error, "larger than 5000 bytes"},
      {"/announced", 0, RequestState::Error, "larger than 4096 bytes"},
  };
  for (Case& c : cases) {
    auto request = http.Create(Url(c.path), Method::Get, Record(c.outcome));
    request->SetMaxBodyBytes(c.limit);
    request->Send();
  }
  StepUntil([&] { return std::all_of(cases.begin(), cases.end(), [](const Case& c) { return c.outcome.calls > 0; }); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    EXPECT_EQ(ToString(c.outcome.state), ToString(c.expected));
    // The error text contains the limit, so this also shows which limit was applied: 5000 for the
    // request's own, 4096 for the client's.
    EXPECT_NE(c.outcome.error.find(c.errorFragment), std::string::npos) << c.outcome.error;
    if (c.expected == RequestState::Finished) {
      EXPECT_EQ(c.outcome.body.size(), 6000u);
    }
  }
}

TEST_F(NetTest, AnAbortedRequestIsDeliveredOnceAsAborted) {
  // Counts handlers that reached their reply, including the one whose request was aborted. The
  // test causes three such runs: one of /slow and two of /fast.
  std::atomic<int> served{0};
  std::atomic<bool> slow_received{false};
  Serve([&](httplib::Server& s) {
    s.Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
      // Set before the sleep, so the test can abort while the handler is still at work and the
      // request is certainly on the wire.
      slow_received = true;
      server->Sleep(300ms);
      ++served;
      response.set_content("late", "text/plain");
    });
    s.Get("/fast", [&](const httplib::Request&, httplib::Response& response) {
      ++served;
      response.set_content("fast", "text/plain");
    });
  });
  HttpClient& http = Client();

  Outcome pending;
  auto slow = http.Create(Url("/slow"), Method::Get, Record(pending));
  slow->Send();
  StepUntil([&] { return slow_received.load(); });
  slow->Abort();
  EXPECT_EQ(pending.calls, 0);  // not synchronously
  StepUntil([&] { return pending.calls > 0; });
  EXPECT_EQ(pending.state, RequestState::Aborted);
  EXPECT_FALSE(pending.hadResponse);
  EXPECT_EQ(slow->response(), nullptr);

  // Aborted after the reply came in but before it was delivered.
  Outcome arrived;
  auto fast = http.Create(Url("/fast"), Method::Get, Record(arrived));
  fast->Send();
  // The completion is now posted but has not run. An Abort at this point must still win over the
  // reply that came in, so the next Step delivers Aborted and not Finished.
  WaitForPostedCompletion();
  fast->Abort();
  runtime.Step();
  EXPECT_EQ(arrived.calls, 1);
  EXPECT_EQ(arrived.state, RequestState::Aborted);

  // Aborting a finished request changes nothing.
  Outcome done;
  auto again = http.Create(Url("/fast"), Method::Get, Record(done));
  again->Send();
  StepUntil([&] { return done.calls > 0; });
  again->Abort();
  // The third count may come from the aborted /slow handler, which still runs to its end. Waiting
  // for it and then stepping a few frames gives its late reply the chance to cause a second
  // callback, which the last expectation rules out.
  StepUntil([&] { return served == 3; });
  runtime.StepFrames(5);
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.state, RequestState::Finished);
  EXPECT_EQ(pending.calls, 1);
}

// Destroys the client while one completion is posted but undelivered and another request is still
// waiting for its reply. Neither callback may run afterwards, though both requests must end as
// Aborted.
TEST_F(NetTest, NoCompletionRunsOnceTheClientIsGone) {
  Serve([&](httplib::Server& s) {
    s.Get("/fast", [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); });
    s.Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
      server->Sleep(2s);
      response.set_content("x", "text/plain");
    });
  });
  Client();
  // Record keeps references to these, so a callback that ran after the client's end would show up
  // in the counters.
  Outcome queued, pending;
  auto fast = client->Create(Url("/fast"), Method::Get, Record(queued));
  fast->Send();
  WaitForPostedCompletion();
  auto slow = client->Create(Url("/slow"), Method::Get, Record(pending));
  slow->Send();

  const auto started = std::chrono::steady_clock::now();
  client.reset();
  runtime.SetService<HttpClient>(nullptr);  // the client's destructor joins its network thread here
  // The /slow handler sleeps for 2 s. Staying below 1 s shows that the destructor breaks off the
  // transfer instead of waiting for its reply.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  // These frames would run the completion that was posted before the client went away.
  runtime.StepFrames(3);
  EXPECT_EQ(queued.calls, 0);
  EXPECT_EQ(pending.calls, 0);
  EXPECT_EQ(fast->state(), RequestState::Aborted);
  EXPECT_EQ(slow->state(), RequestState::Aborted);

  engine::LogCapture log;
  // A request may outlive its client. Sending it then fails at once: the state is Error when Send
  // returns, with no frame step needed.
  fast->Send();
  EXPECT_EQ(fast->state(), RequestState::Error);
  EXPECT_TRUE(log.Contains("the HTTP client is gone", engine::LogLevel::Error));
}

// Counts what reaches the server as well as what the client reports. With one drop and retry on,
// the first request is dropped and the second answered: two requests, one retry, Finished. With
// five drops the second attempt fails too and the request ends in Error, so the limit is one
// retry.
TEST_F(NetTest, AConnectionFailureIsRetriedWhenRetryIsOn) {
  std::atomic<int> requests{0};
  std::atomic<int> drops{0};
  Serve([&](httplib::Server& s) {
    // One handler serves both methods, so the GET and POST rows differ only in how the client
    // treats them. drops holds how many of the coming requests are still to be cut off.
    const auto handler = [&](const httplib::Request& request, httplib::Response& response) {
      ++requests;
      if (drops > 0) {
        --drops;
        hostcommon::HostServer::Drop(request);
        return;
      }
      response.set_content("ok", "text/plain");
    };
    s.Get("/", handler);
    s.Post("/", handler);
  });
  struct Case {
    const char* name;
    Method method;
    bool retry;
    int drops;
    RequestState state;
    int requests;
    int retries;
  };
  const Case cases[] = {
      {"dropped once, retried", Method::Get, true, 1, RequestState::Finished, 2, 1},
      {"dropped every time, retried up to the limit", Method::Get, true, 5, RequestState::Error, 2, 1},
      {"retry off", Method::Get, false, 1, RequestState::Error, 1, 0},
      {"a POST is not sent twice", Method::Post, true, 1, RequestState::Error, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters can be reset here because the previous round waited for its completion.
    requests = 0;
    drops = c.drops;
    // The callback refers to this local, so the round must not end before the wait below has seen
    // the delivery.
    Outcome outcome;
    auto request = Client().Create(Url("/"), c.method, Record(outcome));  // a fresh connection each time
    request->SetAutomaticRetry(c.retry);
    request->Send();
    StepUntil([&] { return outcome.calls > 0; });
    EXPECT_EQ(ToString(outcome.state), ToString(c.state));
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(request->retries(), c.retries);
  }
}

TEST_F(NetTest, TheCacheSwitchSendsNoCacheHeadersAndRedirectsAreNotFollowed) {
  std::vector<std::pair<std::string, std::string>> cache_headers;
  std::atomic<int> target_hits{0};
  Serve([&](httplib::Server& s) {
    s.Get("/", [&](const httplib::Request& request, httplib::Response& response) {
      // The vector has no lock. The first request to this path is finished before the second is
      // sent, which keeps the two appends apart and fixes their order: index 0 is the request with
      // the cache on, index 1 the one with it off.
      cache_headers.emplace_back(request.get_header_value("Cache-Control"), request.get_header_value("Pragma"));
      response.set_content("x", "text/plain");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/target"); });
    s.Get("/target", [&](const httplib::Request&, httplib::Response& response) {
      ++target_hits;
      response.set_content("target", "text/plain");
    });
  });
  HttpClient& http = Client();
  Outcome cached, uncached, moved;
  std::string location;
  auto first = http.Create(Url("/"), Method::Get, Record(cached));
  first->Send();
  StepUntil([&] { return cached.calls > 0; });
  auto second = http.Create(Url("/"), Method::Get, Record(uncached));
  second->SetCacheEnabled(false);
  second->Send();
  auto redirect = http.Create(Url("/moved"), Method::Get, [&](HttpRequest& r, const HttpResponse* response) {
    Record(moved)(r, response);
    location = response ? response->header("Location").value_or("") : "";
  });
  redirect->Send();
  StepUntil([&] { return uncached.calls > 0 && moved.calls > 0; });

  // Stops the test before the indexing below if a request did not reach the handler.
  ASSERT_EQ(cache_headers.size(), 2u);
  EXPECT_EQ(cache_headers[0], (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(cache_headers[1], (std::pair<std::string, std::string>{"no-cache", "no-cache"}));
  EXPECT_EQ(moved.state, RequestState::Finished);
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(location, "/target");
  // The redirect is handed to the caller as an ordinary finished reply with its 302 and Location.
  // The target's counter proves that the client did not fetch it on its own.
  EXPECT_EQ(target_hits, 0);
}

// Covers a parser that succeeds, one that throws and a request with none. In each case the result
// shows only when the callback asks for it through Parsed.
TEST_F(NetTest, ABodyParserRunsOffTheUiThreadAndHandsItsResultOver) {
  Serve([](httplib::Server& s) {
    s.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("21", "text/plain"); });
  });
  HttpClient& http = Client();
  // Starts as true, so the check fails if the parser never ran. It is atomic because the parser
  // writes it from another thread.
  std::atomic<bool> parsed_on_ui_thread{true};
  const std::thread::id ui_thread = std::this_thread::get_id();
  int value = 0;
  std::string failure;
  bool no_parser_fails = false;

  auto parsed = http.Create(Url("/"), Method::Get, [&](HttpRequest&, const HttpResponse* response) {
    value = response->Parsed<int>();
  });
  parsed->SetBodyParser([&](const std::string& body) -> std::any {
    parsed_on_ui_thread = std::this_thread::get_id() == ui_thread;
    // Doubling makes the result differ from the text: a body of "21" must give 42, so the value
    // can only have come through the parser.
    return std::stoi(body) * 2;
  });
  auto failing = http.Create(Url("/"), Method::Get, [&](HttpRequest&, const HttpResponse* response) {
    // An exception thrown by the parser is kept and thrown again by Parsed, in the callback, with
    // its type and message intact. It is caught here so that it does not leave the callback.
    try {
      response->Parsed<int>();
    } catch (const std::invalid_argument& error) {
      failure = error.what();
    }
  });
  failing->SetBodyParser([](const std::string&) -> std::any { throw std::invalid_argument("not a record"); });
  auto plain = http.Create(Url("/"), Method::Get, [&](HttpRequest&, const HttpResponse* response) {
    try {
      response->Parsed<int>();
    } catch (const std::logic_error&) {
      no_parser_fails = true;
    }
  });
  parsed->Send();
  failing->Send();
  plain->Send();
  // These callbacks keep no counter, so the wait uses the number of pending requests, which
  // reaches 0 once all three are delivered.
  StepUntil([&] { return http.pendingCount() == 0; });

  EXPECT_EQ(value, 42);
  EXPECT_FALSE(parsed_on_ui_thread);
  EXPECT_EQ(failure, "not a record");
  EXPECT_TRUE(no_parser_fails);
  EXPECT_EQ(parsed->response()->body(), "21");
}

// Takes a reply's body on the network thread.
class KeptBody : public BodySink {
 public:
  // Clearing here means that bytes from an earlier start do not end up in front of the new ones.
  void Begin() override {
    std::lock_guard lock(mutex_);
    bytes_.clear();
  }
  // Copies the bytes, since the view does not own them, and accepts whatever comes by returning
  // true.
  bool Write(std::string_view bytes) override {
    std::lock_guard lock(mutex_);
    bytes_.append(bytes);
    return true;
  }
  // Returns a copy made under the lock, so the caller holds no reference to a buffer that Write
  // may still be changing.
  std::string bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::string bytes_;
};

TEST_F(NetTest, AReplyGivenToABodySinkIsCountedInItsLogLine) {
  Serve([](httplib::Server& s) {
    s.Get("/streamed", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 6000) {
          sink.done();
          return true;
        }
        return sink.write(std::string(1000, 'z').data(), 1000);
      });
    });
    s.Get("/kept", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("12345", "text/plain");
    });
  });
  HttpClient& http = Client();
  engine::LogCapture log;
  Outcome streamed, kept;
  auto sink = std::make_shared<KeptBody>();
  auto request = http.Create(Url("/streamed"), Method::Get, Record(streamed));
  request->SetBodySink(sink);
  // The 6000 bytes exceed the fixture's 4096 limit, so this request needs a higher one of its own
  // even though a sink takes the body.
  request->SetMaxBodyBytes(10000);
  request->Send();
  http.Create(Url("/kept"), Method::Get, Record(kept))->Send();
  StepUntil([&] { return streamed.calls > 0 && kept.calls > 0; });

  EXPECT_EQ(sink->bytes(), std::string(6000, 'z'));
  // Bytes that went to the sink are not stored in the response as well. Their number is still
  // kept, so bodyBytes and the log line report 6000 and not 0.
  EXPECT_EQ(streamed.body, "");
  EXPECT_EQ(request->response()->bodyBytes(), 6000u);
  EXPECT_TRUE(log.Contains("/streamed -> Finished 200 (6000 bytes)"));
  EXPECT_TRUE(log.Contains("/kept -> Finished 200 (5 bytes)"));
}

// Two levels of hiding are checked. An ordinary request keeps its query in the log with the values
// of secret parameters replaced by ***, while a request marked sensitive loses its whole query.
TEST_F(NetTest, LogLinesAboutRequestsHideKeysAndSecrets) {
  Serve([](httplib::Server& s) {
    s.Get("/Rubric/List.json", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{}", "application/json");
    });
    s.Get("/account/110", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("[]", "application/json");
    });
  });
  HttpClient& http = Client();
  engine::LogCapture log;
  Outcome ok, refused, sensitive;
  auto marked = http.Create(Url("/account/110?msisdn=%2B34600111222&pin=4321"), Method::Get, Record(sensitive));
  marked->SetSensitive(true);
  marked->Send();
  marked->Send();  // logged as sent twice, still without its query
  http.Create(Url("/Rubric/List.json?api_key=key_abcde&api_secret_key=S3CR3T0123&p=all"), Method::Get, Record(ok))
      ->Send();
  auto failing = http.Create("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x?password=hunter2", Method::Get,
                             Record(refused));
  failing->SetAutomaticRetry(false);
  failing->Send();
  StepUntil([&] { return ok.calls > 0 && refused.calls > 0 && sensitive.calls > 0; });

  // p=all stays readable, which shows that values are masked by parameter and not wholesale.
  EXPECT_TRUE(log.Contains("/Rubric/List.json?api_key=***&api_secret_key=***&p=all -> Finished 200"));
  EXPECT_TRUE(log.Contains("/x?password=*** -> Error"));
  EXPECT_TRUE(log.Contains("/account/110 -> Finished 200"));
  EXPECT_TRUE(log.Contains("sent again: " + Url("/account/110"), engine::LogLevel::Error));
  // Looks through every captured line, not just the expected ones. The digits are searched without
  // the leading plus and country code, so a leak is found whether the number was logged encoded or
  // decoded.
  for (const std::string& line : log.Texts()) {
    EXPECT_EQ(line.find("600111222"), std::string::npos) << line;
    EXPECT_EQ(line.find("4321"), std::string::npos) << line;
    EXPECT_EQ(line.find("key_abcde"), std::string::npos) << line;
    EXPECT_EQ(line.find("S3CR3T0123"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vitrina::net
