#pragma once
// Where the COM ports of the projects lead: QLN.INI [Ports] maps COM<n> to a
// device path (COM<n>=/dev/ttyUSB0; default /dev/ttyS<n-1>) and may set the
// line (COM<n>Baud=38400, COM<n>Format=8N1: data bits, parity N/E/O/S/M,
// stop bits). Without those keys the line runs at 38400 baud, 8N1.
#include <QString>
#include <cstdint>
#include <optional>

struct TPortSettings {
    QString device;
    int baud = 38400;
    int dataBits = 8;
    char parity = 'N';
    int stopBits = 1;
};

// The device COM<port> leads to (QLN.INI [Ports] COM<n>, default
// /dev/ttyS<n-1>); empty when the port number is 0 or the key is empty.
QString portDevice(uint8_t port);

// The settings of COM<port> from QLN.INI in the per-user folder; empty when
// the port number is 0 or a setting cannot be understood.
std::optional<TPortSettings> portSettings(uint8_t port);

// Reads a format such as "8N1" into the settings; false when it is not one.
bool parsePortFormat(const QString& format, TPortSettings& settings);
