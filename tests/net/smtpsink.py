#!/usr/bin/python3
# An SMTP server for the mail tests: listens on a free loopback port, keeps
# every message it accepts as a file in the folder given, and writes
# "<port> <pid>" to <folder>/ready once it listens.
#
# Recipients steer the replies: refused@... gets a 550, multiline@... a
# two-line 250, bare@... a 250 with no text.

import asyncio
import os
import sys

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        local = address.split('@')[0]
        if local == 'refused':
            return '550 no such user'
        envelope.rcpt_tos.append(address)
        if local == 'multiline':
            return '250-recipient noted\r\n250 ok'
        if local == 'bare':
            return '250'
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, 'message-%d' % self.count)
        with open(path + '.tmp', 'wb') as out:
            out.write(('FROM %s\n' % envelope.mail_from).encode())
            for recipient in envelope.rcpt_tos:
                out.write(('TO %s\n' % recipient).encode())
            out.write(b'\n')
            out.write(envelope.original_content)
        os.rename(path + '.tmp', path)
        return '250 Message accepted for delivery'


async def main(folder):
    sink = Sink(folder)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(sink, hostname='sink.test'), '127.0.0.1', 0)
    port = server.sockets[0].getsockname()[1]
    with open(os.path.join(folder, 'ready.tmp'), 'w') as out:
        out.write('%d %d\n' % (port, os.getpid()))
    os.rename(os.path.join(folder, 'ready.tmp'), os.path.join(folder, 'ready'))
    await server.serve_forever()


if __name__ == '__main__':
    asyncio.run(main(sys.argv[1]))
