// The QML engine's network access never leaves the machine.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>
#include <memory>

#include "core/presentation/local_only_network_access.hpp"
#include "event_wait.hpp"
#include "fake_http_server.hpp"

TEST(LocalOnlyNetworkAccess, OnlyTheApplicationsOwnResourcesAreLocal) {
    const struct {
        const char* url;
        bool local;
    } cases[] = {{"qrc:/Brevantis/app/qml/AppWindow.qml", true}, {"file:///tmp/x.png", true},
                 {"data:image/png;base64,AAAA", true},            {"http://127.0.0.1/x.png", false},
                 {"https://example.com/x.png", false},            {"ftp://example.com/x", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isLocalResource(QUrl(QString::fromUtf8(c.url))), c.local) << c.url;
    }
}

TEST(LocalOnlyNetworkAccess, RemoteRequestFailsWithoutConnecting) {
    FakeHttpServer server;
    server.route("/image.png", ScriptedResponse{});
    LocalOnlyNetworkAccessFactory factory;
    std::unique_ptr<QNetworkAccessManager> access(factory.create(nullptr));

    // Declared after the manager, so it is destroyed first. In the other order the manager would
    // delete the reply as its child, and this pointer would delete it again.
    std::unique_ptr<QNetworkReply> reply(access->get(QNetworkRequest(QUrl(server.baseUrl() + "/image.png"))));
    ASSERT_TRUE(processEventsUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::ProtocolUnknownError);
    EXPECT_TRUE(server.requests().isEmpty());
}
