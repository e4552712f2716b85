-- wrk script: reads GET /api/tasks?limit=200 of many accounts; with TESSALY_BENCH_WRITE_EVERY=N, every Nth
-- request is a PATCH of one of that account's tasks, which makes its next read go to the database.
-- TESSALY_BENCH_ACCOUNTS names a file of "token task_id" lines.
dofile("bench/service/report.lua")
local accounts = {}
for line in io.lines(os.getenv("TESSALY_BENCH_ACCOUNTS")) do
  local token, task = line:match("^(%S+) (%d+)$")
  if token then accounts[#accounts + 1] = { token = token, task = task } end
end
local write_every = tonumber(os.getenv("TESSALY_BENCH_WRITE_EVERY") or "0")
local counter = 0
local thread_id = 0
local next_id = 0

setup = function(thread)
  next_id = next_id + 1
  thread:set("thread_id", next_id)
end

request = function()
  counter = counter + 1
  local account = accounts[(counter * 7 + thread_id * 13) % #accounts + 1]
  local headers = { ["Authorization"] = "Bearer " .. account.token }
  if write_every > 0 and counter % write_every == 0 then
    headers["Content-Type"] = "application/json"
    local priority = (counter / write_every) % 2 == 0 and "high" or "low"
    return wrk.format("PATCH", "/api/tasks/" .. account.task, headers, '{"priority":"' .. priority .. '"}')
  end
  return wrk.format("GET", "/api/tasks?limit=200", headers)
end
