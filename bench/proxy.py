#!/usr/bin/env python3
"""A local TCP proxy that makes a link as slow as a remote campus's.

Whatever the client sends reaches the server `--delay` milliseconds later
(order kept); answers come back at once. A request that waits for its answer
therefore pays the delay once: the delay is per round trip, however many
statements travel together in one flight.

    proxy.py --listen 127.0.0.1:6543 --to /tmp/pgdir/.s.PGSQL.5432 --delay 20
    proxy.py --listen 127.0.0.1:6543 --to 127.0.0.1:5432 --delay 20

Python 3 standard library only.
"""
import argparse
import asyncio
import signal
import sys


async def forward(reader, writer, delay):
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, data = await queue.get()
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if not data:
                break
            writer.write(data)
            await writer.drain()
        try:
            writer.close()
        except Exception:
            pass

    sender = asyncio.create_task(deliver())
    try:
        while True:
            data = await reader.read(65536)
            queue.put_nowait((loop.time() + delay, data))
            if not data:
                break
    except (ConnectionError, asyncio.CancelledError):
        queue.put_nowait((loop.time(), b""))
    await sender


async def connect(target):
    if target.startswith("/"):
        return await asyncio.open_unix_connection(target)
    host, _, port = target.rpartition(":")
    return await asyncio.open_connection(host or "127.0.0.1", int(port))


async def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--listen", required=True, help="host:port to listen on")
    ap.add_argument("--to", required=True, help="the server: host:port or a Unix socket path")
    ap.add_argument("--delay", type=float, default=0.0, help="milliseconds added to every client-to-server send")
    args = ap.parse_args()
    delay = max(0.0, args.delay) / 1000.0

    async def client(creader, cwriter):
        try:
            sreader, swriter = await connect(args.to)
        except OSError as e:
            print(f"proxy: no server at {args.to}: {e}", file=sys.stderr)
            cwriter.close()
            return
        await asyncio.gather(forward(creader, swriter, delay), forward(sreader, cwriter, 0.0),
                             return_exceptions=True)

    host, _, port = args.listen.rpartition(":")
    server = await asyncio.start_server(client, host or "127.0.0.1", int(port))
    stop = asyncio.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        asyncio.get_running_loop().add_signal_handler(sig, stop.set)
    print(f"proxy: {args.listen} -> {args.to}, {args.delay:g} ms per round trip", flush=True)
    async with server:
        await stop.wait()


if __name__ == "__main__":
    asyncio.run(main())
