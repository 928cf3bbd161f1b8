/*
 * Switches a terminal descriptor to raw mode with the speed and character format asked for. It
 * starts from the device's present settings and changes only the flags named here, so the rest
 * keep their values. If setting them reports failure, the settings are read back and judged by
 * what took hold.
 */
#include "platform/host/serial/line_settings.h"

#include <termios.h>

namespace platform {
namespace {

speed_t speedCode(int speed) {
    switch (speed) {
        case 75:
            return B75;
        case 110:
            return B110;
        case 150:
            return B150;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        // 19200 and any speed not listed above end here.
        default:
            return B19200;
    }
}

tcflag_t sizeFlag(int dataBits) {
    switch (dataBits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

}  // namespace

bool applyLineSettings(int fd, const SerialOptions& options) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    settings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                  IXOFF | IXANY | INPCK | IGNPAR);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // The size is a field of several bits, so the old value must go first: CS7 or-ed onto CS8
    // would stay CS8 on Linux.
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB);
#if defined(CMSPAR)
    settings.c_cflag &= ~tcflag_t(CMSPAR);
#endif
    // CREAD turns the receiver on; CLOCAL makes the driver ignore carrier, so a controller with
    // DCD off does not block or hang up the line.
    settings.c_cflag |= sizeFlag(options.dataBits) | CREAD | CLOCAL;
    switch (options.parity) {
        case 'E':
            settings.c_cflag |= PARENB;
            break;
        case 'O':
            settings.c_cflag |= PARENB | PARODD;
            break;
#if defined(CMSPAR)
        // With CMSPAR the parity bit is constant: PARODD makes it 1 (mark), its absence 0 (space).
        case 'M':
            settings.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 'S':
            settings.c_cflag |= PARENB | CMSPAR;
            break;
#endif
        default:
            break;
    }
    if (options.stopBits == 2) settings.c_cflag |= CSTOPB;
    // With both at 0 a read returns at once, even with no bytes.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speedCode(options.speed));
    cfsetospeed(&settings, speedCode(options.speed));
    if (tcsetattr(fd, TCSANOW, &settings) == 0) return true;
    // Some devices cannot take every setting: a pseudo-terminal keeps its 8
    // data bits and no parity, and the C library then reports failure. The
    // line is usable as long as raw mode and the speed took.
    termios applied{};
    if (tcgetattr(fd, &applied) != 0) return false;
    constexpr tcflag_t kLocal = ECHO | ICANON | ISIG | IEXTEN;
    constexpr tcflag_t kInput = ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP;
    return (applied.c_lflag & kLocal) == 0 && (applied.c_iflag & kInput) == 0 &&
           (applied.c_oflag & OPOST) == 0 && cfgetospeed(&applied) == cfgetospeed(&settings);
}

}  // namespace platform
