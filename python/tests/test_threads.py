import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import datamatrix_pmp as dm

OPTIONS = [{}, {"shape": "rectangle"}, {"encodation": "minimal"}, {"shape": "dmre"}, {"module_px": 2}]


def request(n):
    return f"thread message {n:04d} " + "x" * (n % 40), OPTIONS[n % len(OPTIONS)]


def pixels(n):
    data, options = request(n)
    symbol = dm.encode(data, **options)
    return symbol.width, symbol.height, symbol.png()


def test_many_threads_make_the_same_symbols_as_one():
    numbers = range(400)
    alone = [pixels(n) for n in numbers]
    with ThreadPoolExecutor(max_workers=8) as pool:
        together = list(pool.map(pixels, numbers))
    assert together == alone
    # Refusals from threads are reported to the thread that asked.
    with ThreadPoolExecutor(max_workers=4) as pool:
        failures = list(pool.map(lambda n: _refusal(n), range(40)))
    assert failures == [7] * 40


def _refusal(n):
    try:
        dm.encode(f"refused {n}", shape="triangle")
    except dm.EncodeError as error:
        return error.code
    return None


def test_encode_lets_other_threads_run():
    # With a switch interval far beyond the test, a thread gives the GIL up only where it is released
    # explicitly: an encode that kept it would run one thread's whole loop before the other's, and no
    # two encodes would overlap in time.
    message = bytes((i * 37) % 251 for i in range(1500))
    spans = {0: [], 1: []}
    start = threading.Barrier(2)

    def encode_many(thread):
        start.wait()
        for _ in range(300):
            begun = time.perf_counter_ns()
            dm.encode(message, encodation="minimal")
            spans[thread].append((begun, time.perf_counter_ns()))

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    try:
        threads = [threading.Thread(target=encode_many, args=(n,)) for n in (0, 1)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        sys.setswitchinterval(interval)
    overlapping = sum(1 for a0, a1 in spans[0] for b0, b1 in spans[1] if a0 < b1 and b0 < a1)
    assert overlapping > 0
