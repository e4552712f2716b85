# Thin front door: every recipe lives in scripts/.
.PHONY: run test build setup bench fuzz clean

run:
	@bash scripts/run.sh

test:
	@bash scripts/test.sh

build:
	@bash scripts/build.sh

setup:
	@bash scripts/setup.sh

bench:
	@bash scripts/bench.sh

fuzz:
	@bash scripts/fuzz.sh 300

clean:
	rm -rf build frontend/dist
