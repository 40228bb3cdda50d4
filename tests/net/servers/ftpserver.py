#!/usr/bin/python3
"""An FTP server that stands in for the devices' own, on the simulated devices' addresses.

Built on Debian's python3-pyftpdlib (run it with /usr/bin/python3). It behaves where the tool
relies on it as the devices do: commands are read in Latin-1, so the factory user whose name
begins with the byte 0xA9 can log in; the name list of an empty folder is the single line
"Empty Directory"; both factory logins are known. Each address has a folder of its own, ROOT/IP,
that both logins share.

    ftpserver.py --root ROOT --address IP [--address IP]... [--log FILE] [--ready FILE]
                 [--freeze-after BYTES] [--refuse-stor REPLY] [--data-from IP]
                 [--echo-password] [--long-list BYTES] [--hold-after BYTES HELD GO]

The log has one line per command received and per reply sent; passwords are masked.

Faults of real devices, for the tests:
  --freeze-after BYTES  once a STOR has received BYTES, the whole server hangs (a device whose
                        firmware froze): its connections stay open, nothing is read or answered
  --refuse-stor REPLY   every STOR is answered with REPLY (say "452 No room on the device.")
  --data-from IP        active-mode data connections come from IP, not from the server's address
  --echo-password       every refusal quotes the password the session logged in with
  --long-list BYTES     a name list is BYTES long, made-up names

For the tests, an event to wait on instead of the clock:
  --hold-after BYTES HELD GO  once the first STOR has received BYTES, the server writes a line
                        to the named pipe HELD and hangs until a line can be read from the
                        named pipe GO; then it goes on as if nothing had happened
"""

import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import ActiveDTP, DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

# The devices' factory logins: (user, password).
LOGINS = [("\xa9stseflo", ""), ("ftp", "harbeld31942")]
PORT = 21
# The faults to play, as the command line chose them.
FAULTS = None


def hold():
    """Tells the test the transfer is held, and waits until the test lets it go on."""
    size, held, go = FAULTS.hold_after
    FAULTS.hold_after = None
    logging.info("held after %s bytes", size)
    with open(held, "w", encoding="utf-8") as f:
        f.write("held\n")
    with open(go, encoding="utf-8") as f:
        f.readline()
    logging.info("going on")


class FreezingDTP(DTPHandler):
    """Receives until FAULTS.freeze_after bytes, then hangs the server."""

    def handle_read(self):
        DTPHandler.handle_read(self)
        if FAULTS.hold_after is not None and self.tot_bytes_received >= int(FAULTS.hold_after[0]):
            hold()
        if FAULTS.freeze_after is not None and self.tot_bytes_received >= FAULTS.freeze_after:
            logging.info("frozen after %d bytes", self.tot_bytes_received)
            while True:
                time.sleep(3600)

    handle_read_event = handle_read


class ForeignActiveDTP(ActiveDTP):
    """Connects to the client's PORT from FAULTS.data_from."""

    def connect_af_unspecified(self, addr, source_address=None):
        return ActiveDTP.connect_af_unspecified(self, addr, (FAULTS.data_from, 0))


class DeviceHandler(FTPHandler):
    # A refused login is answered after half a second, not pyftpdlib's three.
    auth_failed_timeout = 0.5
    dtp_handler = FreezingDTP
    given_password = None

    def ftp_PASS(self, line):
        self.given_password = line
        return FTPHandler.ftp_PASS(self, line)

    def respond(self, resp, *args, **kwargs):
        if FAULTS.echo_password and resp[:1] in "45" and self.given_password is not None:
            resp = "%s (password %s)" % (resp, self.given_password)
        FTPHandler.respond(self, resp, *args, **kwargs)

    def ftp_STOR(self, file, mode="w"):
        if FAULTS.refuse_stor:
            self.respond(FAULTS.refuse_stor)
            return None
        return FTPHandler.ftp_STOR(self, file, mode)

    # The devices' own code page: every byte of a command is one character, none is refused.
    def decode(self, data):
        return data.decode("latin-1")

    def ftp_NLST(self, path):
        try:
            if self.fs.isdir(path):
                listing = sorted(self.run_as_current_user(self.fs.listdir, path))
            else:
                self.fs.lstat(path)
                listing = [os.path.basename(path)]
        except OSError as err:
            self.respond("550 %s." % err.strerror)
            return None
        lines = listing or ["Empty Directory"]
        if FAULTS.long_list:
            lines = ["name-%09d.cfg" % i for i in range(FAULTS.long_list // 20 + 1)]
        data = "".join(line + "\r\n" for line in lines).encode("latin-1", "replace")
        self.push_dtp_data(data, cmd="NLST")
        return path


def handler_for(home):
    authorizer = DummyAuthorizer()
    for user, password in LOGINS:
        authorizer.add_user(user, password, home, perm="elradfmwMT")
    members = {"authorizer": authorizer}
    if FAULTS.data_from:
        members["active_dtp"] = ForeignActiveDTP
    return type("Handler", (DeviceHandler,), members)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--address", action="append", required=True)
    parser.add_argument("--log")
    parser.add_argument("--ready")
    parser.add_argument("--freeze-after", type=int)
    parser.add_argument("--refuse-stor")
    parser.add_argument("--data-from")
    parser.add_argument("--echo-password", action="store_true")
    parser.add_argument("--long-list", type=int)
    parser.add_argument("--hold-after", nargs=3, metavar=("BYTES", "HELD", "GO"))
    args = parser.parse_args()
    global FAULTS
    FAULTS = args

    logging.basicConfig(filename=args.log, level=logging.DEBUG if args.log else logging.WARNING,
                        format="%(message)s")
    servers = []
    for address in args.address:
        home = os.path.join(args.root, address)
        os.makedirs(home, exist_ok=True)
        servers.append(FTPServer((address, PORT), handler_for(home)))
    if args.ready:
        with open(args.ready, "w", encoding="utf-8") as f:
            f.write("ready\n")
    # All servers share pyftpdlib's one I/O loop; serving one serves them all.
    servers[0].serve_forever(handle_exit=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
