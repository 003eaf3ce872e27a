#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <set>

#include "Platform/Linux/URLSession_curl.hpp"
#include "tests/support/HTTPSPeer.hpp"
#include "tests/support/RawPeer.hpp"

namespace nimbuscope::testing {
namespace {

using Code = platform::URLError::Code;
using platform::URLRequest;
using platform::URLSessionResult;
using namespace std::chrono_literals;

class URLSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ::unsetenv("SSL_CERT_FILE"); }

    [[nodiscard]] std::unique_ptr<platform::URLSession> session() const {
        return platform::makeCurlURLSession({.additionalAuthorities = peer_.authorityFile()});
    }

    static URLSessionResult load(platform::URLSession& session, URLRequest request) {
        std::promise<URLSessionResult> promise;
        session.dataTask(std::move(request),
                         [&](URLSessionResult result) { promise.set_value(std::move(result)); });
        return promise.get_future().get();
    }

    /// Says what it was asked for.
    HTTPSPeer peer_{[this](const httplib::Request& request, httplib::Response& response) {
        std::string echo = request.method + ' ' + request.target + '\n';
        for (const auto& [name, value] : request.headers) {
            if (name != "Host" && name.find('_') == std::string::npos) {  // with "_", the server's own
                echo += name + ": " + value + '\n';
            }
        }
        const std::lock_guard lock(mutex_);
        ports_.insert(request.remote_port);
        response.set_header("X-Twice", "1");
        response.set_header("X-Twice", "2");
        response.set_content(echo + request.body, "text/plain");
    }};
    std::mutex mutex_;
    std::set<int> ports_;  // of the clients
};

TEST_F(URLSession, sendsRequestsAsTheyAre) {
    const std::string accept = "Accept: */*\nAccept-Encoding: gzip, deflate\n";
    const std::pair<URLRequest, std::string> cases[] = {
        {{.url = peer_.url("/a/../%2F;x?b=2&a=é#part")}, "GET /a/../%2F;x?b=2&a=%C3%A9\n" + accept},
        {{.url = peer_.url(), .headers = {{"Accept", "x"}}},
         "GET /\nAccept: x\nAccept-Encoding: gzip, deflate\n"},
        {{.url = peer_.url(),
          .httpMethod = "POST",
          .headers = {{"content-type", "application/json"}},
          .httpBody = platform::dataOf("{}")},
         "POST /\n" + accept + "Content-Length: 2\ncontent-type: application/json\n{}"},
        {{.url = peer_.url(), .httpMethod = "POST"}, "POST /\n" + accept + "Content-Length: 0\n"},
    };
    const auto session = this->session();
    for (const auto& [request, expected] : cases) {
        const auto result = load(*session, request);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(platform::textOf(result->data.value()), expected);
        EXPECT_EQ(result->response.url, request.url);
        EXPECT_EQ(result->response.headers.value("x-twice"), "1, 2");
    }
    const auto head = load(*session, {.url = peer_.url(), .httpMethod = "HEAD"});
    EXPECT_EQ(head->data, std::nullopt);
    EXPECT_EQ(ports_.size(), 1U) << "the connection was not kept";
}

TEST_F(URLSession, sendsNothingOfWhatItCannotMean) {
    const std::pair<URLRequest, Code> cases[] = {
        {{.url = "http://localhost/"}, Code::unsupportedURL},
        {{.url = "ftp://localhost/"}, Code::unsupportedURL},
        {{.url = "https://me:secret@localhost/"}, Code::badURL},
        {{.url = "https://localhost/%"}, Code::badURL},
        {{.url = peer_.url(), .httpMethod = "GET / HTTP/1.1\r\nX:"}, Code::badURL},
        {{.url = peer_.url(), .headers = {{"X", "a\r\nY: b"}}}, Code::badURL},
        {{.url = peer_.url(), .headers = {{"X:", "a"}}}, Code::badURL},
    };
    const auto session = this->session();
    for (const auto& [request, code] : cases) {
        const auto result = load(*session, request);
        ASSERT_FALSE(result) << request.url;
        EXPECT_EQ(result.error().code, code);
        EXPECT_EQ(result.error().message().find("secret"), std::string::npos);
    }
    EXPECT_TRUE(ports_.empty());
    const auto noFile = platform::makeCurlURLSession({.additionalAuthorities = "/nonexistent"});
    EXPECT_EQ(load(*noFile, {.url = peer_.url()}).error().code, Code::cannotLoadAuthorities);
    EXPECT_EQ(load(*session, {.url = "https://localhost:1/"}).error().code, Code::cannotConnectToHost);
}

TEST_F(URLSession, loadsFromManyThreadsOverFewConnections) {
    constexpr int count = 50;
    std::atomic<int> good = 0;
    std::latch done(4 * count);
    {
        const auto session = this->session();
        std::vector<std::jthread> callers;
        for (int caller = 0; caller < 4; ++caller) {
            callers.emplace_back([&] {
                for (int i = 0; i < count; ++i) {
                    session->dataTask({.url = peer_.url()}, [&](const URLSessionResult& result) {
                        good += result ? 1 : 0;
                        done.count_down();
                    });
                }
            });
        }
        callers.clear();
        done.wait();
    }
    EXPECT_EQ(good, 4 * count);
    EXPECT_LE(ports_.size(), 6U);
}

TEST_F(URLSession, offersHTTP2AndCancelsWhatIsUnderWayWhenItEnds) {
    std::string offered;
    std::promise<void> asked;
    const Identity identity = Identity::make();
    const RawPeer silent(
        identity,
        [&](RawConnection& connection) {
            if (!connection.readHead().empty()) {
                asked.set_value();
                connection.hasGone(-1);
            }
        },
        [&](SSL_CTX& context) {
            SSL_CTX_set_alpn_select_cb(
                &context,
                [](SSL*, const unsigned char**, unsigned char*, const unsigned char* list, unsigned size,
                   void* to) {
                    static_cast<std::string*>(to)->assign(reinterpret_cast<const char*>(list), size);
                    return SSL_TLSEXT_ERR_NOACK;
                },
                &offered);
        });
    const TemporaryDirectory directory;
    writeFile(directory.path("pem"), identity.authority.pem());
    std::vector<Code> codes;
    {
        const auto session = platform::makeCurlURLSession({.additionalAuthorities = directory.path("pem")});
        platform::URLSession* const again = session.get();
        session->dataTask({.url = silent.url()}, [&, again](const URLSessionResult& result) {
            codes.push_back(result.error().code);
            again->dataTask({.url = silent.url()},
                            [&](const URLSessionResult& next) { codes.push_back(next.error().code); });
        });
        asked.get_future().wait();
    }
    EXPECT_EQ(codes, std::vector<Code>({Code::cancelled, Code::cancelled}));
    EXPECT_NE(offered.find("\2h2"), std::string::npos);
}

TEST_F(URLSession, givesUpWhatIsTooSlow) {
    const Identity identity = Identity::make();
    const RawPeer trickling(identity, [](RawConnection& connection) {
        static_cast<void>(connection.readHead());
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 9999\r\n\r\n");
        while (!connection.hasGone(10) && connection.send("x")) {
        }
    });
    const TemporaryDirectory directory;
    writeFile(directory.path("pem"), identity.authority.pem());
    const auto session = platform::makeCurlURLSession(
        {.lowSpeedLimit = 10'000, .lowSpeedTime = 1s, .additionalAuthorities = directory.path("pem")});
    EXPECT_EQ(load(*session, {.url = trickling.url()}).error().code, Code::timedOut);
}

}  // namespace
}  // namespace nimbuscope::testing
