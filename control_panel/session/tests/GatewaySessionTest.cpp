// The panel's live link through network gateways: the stored port name is a gateway's, the relay simulator
// sits behind it.
#include "session/MainWindowControls.h"
#include "SessionFixture.h"

#include <vector>

namespace {

TEST_F(SessionTest, LiveValuesThroughBothKindsOfGateway) {
    startRelay({"--tcp", "0", "--modbus-tcp", "0"});
    int degrees = 40;
    for (const QString& port : {relay->rtuOverTcp(), relay->modbusTcp()}) {
        SCOPED_TRACE(port.toStdString());
        ++degrees;
        ASSERT_EQ(command("sensor 1 " + std::to_string(degrees)), "ok");
        PanelSettings::setText(settings.wComPort, port);
        makeSession();
        ASSERT_TRUE(connectedAndPolled(2));
        const QString shown = QString::number(degrees) + QStringLiteral(" *C");
        EXPECT_TRUE(waitFor([&] { return view.text(MainWindowControl::temperature1) == shown; }))
            << view.text(MainWindowControl::temperature1).toStdString();
        // The disconnect cuts the request in flight short; every one finished before it was answered.
        const std::vector<TracedRequest> whileConnected = WireTrace::requests();
        session->disconnect();
        EXPECT_TRUE(boxes.boxes.empty());
        for (const TracedRequest& request : whileConnected)
            EXPECT_EQ(request.result, 1) << "register " << request.reg;
        EXPECT_EQ(view.text(MainWindowControl::connectionState), QStringLiteral("Отключен"));
    }
}

} // namespace
