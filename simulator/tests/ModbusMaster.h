/*
 * Holds one connected libmodbus RTU context for the life of the object and turns libmodbus's
 * results into plain values: registers or an empty vector, and 0 or an errno.
 */
#pragma once
// A libmodbus RTU master on the simulator's port: a client nobody here wrote.

#include <QString>

#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <cerrno>
#include <cstdint>
#include <unistd.h>
#include <vector>

class ModbusMaster {
public:
    explicit ModbusMaster(const QString& port, int baud = 9600, int slave = 1, int timeoutMs = 1000) {
        context_ = modbus_new_rtu(port.toLocal8Bit().constData(), baud, 'N', 8, 1);
        EXPECT_NE(context_, nullptr);
        modbus_set_slave(context_, slave);
        // libmodbus takes seconds and microseconds apart: 1500 ms becomes 1 s and 500000 us.
        modbus_set_response_timeout(context_, static_cast<std::uint32_t>(timeoutMs / 1000),
                                    static_cast<std::uint32_t>(timeoutMs % 1000) * 1000);
        EXPECT_EQ(modbus_connect(context_), 0) << modbus_strerror(errno);
    }
    ~ModbusMaster() {
        modbus_close(context_);
        modbus_free(context_);
    }
    modbus_t* context() { return context_; }

    // The registers, or the errno of the failure.
    std::vector<std::uint16_t> read(int reg, int count, int* error = nullptr) {
        std::vector<std::uint16_t> values(static_cast<std::size_t>(count));
        int rc = modbus_read_registers(context_, reg, count, values.data());
        // errno means something only after a failure, so success is reported as 0.
        if (error)
            *error = rc == count ? 0 : errno;
        // Without this a failed read would look like registers that hold 0.
        if (rc != count)
            values.clear();
        return values;
    }
    int write(int reg, int value) {
        return modbus_write_register(context_, reg, static_cast<std::uint16_t>(value)) == 1 ? 0 : errno;
    }
    // Goes past libmodbus's framing: the caller supplies the whole frame, address and CRC
    // included.
    void sendRaw(const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(::write(modbus_get_socket(context_), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

private:
    modbus_t* context_ = nullptr;
};
