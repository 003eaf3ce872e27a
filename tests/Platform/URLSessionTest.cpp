#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <set>

#include "Platform/Linux/URLSession_curl.hpp"
#include "tests/support/HTTP2Peer.hpp"
#include "tests/support/HTTPSPeer.hpp"
#include "tests/support/Loading.hpp"
#include "tests/support/RawPeer.hpp"

namespace nimbuscope::testing {
namespace {

using enum platform::URLError::Code;
using platform::URLRequest;
using platform::URLSessionResult;
using namespace std::chrono_literals;

class URLSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ::unsetenv("SSL_CERT_FILE"); }

    /// Says what it was asked for.
    void echo(const httplib::Request& request, httplib::Response& response) {
        std::string echo = request.method + ' ' + request.target + '\n';
        for (const auto& [name, value] : request.headers) {
            const bool isServersOwn = name.find('_') != std::string::npos;
            echo += name == "Host" || isServersOwn ? "" : name + ": " + value + '\n';
        }
        const std::lock_guard lock(mutex_);
        ports_.insert(request.remote_port);
        response.headers = {{"X-Twice", "1"}, {"X-Twice", "2"}};
        response.set_content(echo + request.body, "text/plain");
    }

    std::mutex mutex_;
    std::set<int> ports_;  // of the clients
    HTTPSPeer peer_{[this](const auto& request, auto& response) { echo(request, response); }};
    std::unique_ptr<platform::CurlURLSession> session_ =
        platform::makeCurlURLSession({.additionalAuthorities = peer_.authorityFile()});
};

TEST_F(URLSession, sendsRequestsAsTheyAre) {
    const std::string accept = "Accept: */*\nAccept-Encoding: gzip, deflate\n";
    const std::string get = peer_.url("/a/../%2F;x?b=2&a=é#part");
    const auto body = platform::dataOf("{}");
    const std::pair<URLRequest, std::string> cases[] = {
        {{.url = get}, "GET /a/../%2F;x?b=2&a=%C3%A9\n" + accept},
        {{.url = peer_.url(), .headers = {{"Accept-encoding", "x"}}},
         "GET /\nAccept: */*\nAccept-encoding: x\n"},
        {{.url = peer_.url(), .httpMethod = "POST", .headers = {{"content-type", "x"}}, .httpBody = body},
         "POST /\n" + accept + "Content-Length: 2\ncontent-type: x\n{}"},
        {{.url = get}, "GET /a/../%2F;x?b=2&a=%C3%A9\n" + accept},
        {{.url = peer_.url(), .httpMethod = "POST"}, "POST /\n" + accept + "Content-Length: 0\n"},
    };
    for (const auto& [request, expected] : cases) {
        const auto result = load(*session_, request);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(platform::textOf(result->data.value()), expected);
        EXPECT_EQ(result->response.url, request.url);
        EXPECT_EQ(result->response.headers.value("x-twice"), "1, 2");
    }
    EXPECT_EQ(load(*session_, {.url = peer_.url(), .httpMethod = "HEAD"})->data, std::nullopt);
    EXPECT_EQ(ports_.size(), 1U) << "the connection was not kept";
}

TEST_F(URLSession, sendsNothingOfWhatItCannotMean) {
    const std::pair<URLRequest, platform::URLError::Code> cases[] = {
        {{.url = "http://localhost/"}, unsupportedURL},
        {{.url = "https://me:secret@localhost/"}, badURL},
        {{.url = "https://localhost/%"}, badURL},
        {{.url = peer_.url(), .httpMethod = "GET / HTTP/1.1\r\nX:"}, badURL},
        {{.url = peer_.url(), .headers = {{"X", "a\r\nY: b"}}}, badURL},
        {{.url = peer_.url(), .headers = {{"X:", "a"}}}, badURL},
        {{.url = "https://localhost:1/"}, cannotConnectToHost},
    };
    for (const auto& [request, code] : cases) {
        const auto result = load(*session_, request);
        ASSERT_FALSE(result) << request.url;
        EXPECT_EQ(result.error().code, code);
        EXPECT_EQ(result.error().message().find("secret"), std::string::npos);
    }
    EXPECT_TRUE(ports_.empty());
    const auto noFile = platform::makeCurlURLSession({.additionalAuthorities = "/nonexistent"});
    EXPECT_EQ(load(*noFile, {.url = peer_.url()}).error().code, cannotLoadAuthorities);
}

TEST_F(URLSession, loadsFromManyThreadsOverFewConnections) {
    std::atomic<int> good = 0;
    std::latch done(200);
    std::vector<std::jthread> callers;
    for (int caller = 0; caller < 4; ++caller) {
        callers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                session_->dataTask({.url = peer_.url()}, [&](const URLSessionResult& result) {
                    good += result ? 1 : 0;
                    done.count_down();
                });
            }
        });
    }
    callers.clear();
    done.wait();
    EXPECT_EQ(good, 200);
    EXPECT_LE(ports_.size(), 6U);
}

TEST_F(URLSession, hasASerialQueueOnTheThreadOfItsHandlers) {
    std::string order;
    std::promise<void> done;
    session_->queue().async([&] {
        const auto thread = std::this_thread::get_id();
        const auto note = [&, thread](char letter) {
            EXPECT_EQ(std::this_thread::get_id(), thread);
            order += letter;
        };
        session_->queue().async([note] { note('b'); });
        session_->dataTask({.url = peer_.url()}, [&, note](const URLSessionResult& result) {
            EXPECT_TRUE(result);
            note('d');
            session_->queue().async([&, note] { note('e'), done.set_value(); });
            note('d');
        });
        session_->queue().async([note] { note('c'); });
        note('a');
    });
    done.get_future().wait();
    EXPECT_EQ(order, "abcdde");
}

TEST_F(URLSession, speaksHTTP2OverFewConnections) {
    const HTTP2Peer peer;
    peer.serve("tile", std::string(100'000, 'x'));
    peer.serve("large", std::string(200'000, 'x'));
    const auto session = platform::makeCurlURLSession(
        {.maximumBodySize = 150'000, .additionalAuthorities = peer.authorityFile()});
    std::atomic<std::size_t> bytes = 0;
    std::latch done(60);
    for (int i = 0; i < 60; ++i) {
        session->dataTask({.url = peer.url("tile")}, [&](const URLSessionResult& result) {
            bytes += result ? result->data.value().size() : 0;
            done.count_down();
        });
    }
    done.wait();
    EXPECT_EQ(bytes, 60U * 100'000U);
    EXPECT_EQ(load(*session, {.url = peer.url("none")})->response.statusCode, 404);
    EXPECT_EQ(load(*session, {.url = peer.url("tile"), .httpMethod = "HEAD"})->data, std::nullopt);
    EXPECT_EQ(load(*session, {.url = peer.url("large")}).error().code, dataLengthExceedsMaximum);
    EXPECT_EQ(load(*session, {.url = peer.url("tile")})->response.headers.value("Content-Length"), "100000");
    EXPECT_LE(peer.connections(), 6);
}

TEST_F(URLSession, endsWhatIsSlowOrUnderWay) {
    const Identity identity = Identity::make();
    const RawPeer trickling(identity, [&](RawConnection& connection) {
        connection.send(connection.readHead().empty() ? "" : "HTTP/1.1 200 OK\r\n\r\n");
        while (!connection.hasGone(10) && connection.send("x")) {
        }
    });
    writeFile(peer_.authorityFile(), identity.authority.pem());
    auto session = platform::makeCurlURLSession(
        {.lowSpeedLimit = 10'000, .lowSpeedTime = 1s, .additionalAuthorities = peer_.authorityFile()});
    EXPECT_EQ(load(*session, {.url = trickling.url()}).error().code, timedOut);

    std::vector<platform::URLError::Code> codes;
    platform::URLSession* const again = session.get();
    session->dataTask({.url = trickling.url()}, [&](const URLSessionResult& result) {
        codes.push_back(result.error().code);
        again->dataTask({.url = trickling.url()},
                        [&](const URLSessionResult& next) { codes.push_back(next.error().code); });
    });
    session.reset();
    EXPECT_EQ(codes, std::vector({cancelled, cancelled}));
}

}  // namespace
}  // namespace nimbuscope::testing
