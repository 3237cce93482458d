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
