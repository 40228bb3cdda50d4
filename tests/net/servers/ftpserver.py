#!/usr/bin/python3
"""An FTP server that stands in for the devices' own, on the simulated devices' addresses.

Built on Debian's python3-pyftpdlib (run it with /usr/bin/python3). It behaves where the tool
relies on it as the devices do: commands are read in Latin-1, so the factory user whose name
begins with the byte 0xA9 can log in; the name list of an empty folder is the single line
"Empty Directory"; both factory logins are known. Each address has a folder of its own, ROOT/IP,
that both logins share.

    ftpserver.py --root ROOT --address IP [--address IP]... [--log FILE] [--ready FILE]

The log has one line per command received and per reply sent; passwords are masked.
"""

import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

# The devices' factory logins: (user, password).
LOGINS = [("\xa9stseflo", ""), ("ftp", "harbeld31942")]
PORT = 21


class DeviceHandler(FTPHandler):
    # A refused login is answered after half a second, not pyftpdlib's three.
    auth_failed_timeout = 0.5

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
        data = "".join(line + "\r\n" for line in lines).encode("latin-1", "replace")
        self.push_dtp_data(data, cmd="NLST")
        return path


def handler_for(home):
    authorizer = DummyAuthorizer()
    for user, password in LOGINS:
        authorizer.add_user(user, password, home, perm="elradfmwMT")
    return type("Handler", (DeviceHandler,), {"authorizer": authorizer})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--address", action="append", required=True)
    parser.add_argument("--log")
    parser.add_argument("--ready")
    args = parser.parse_args()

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
