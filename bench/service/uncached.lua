-- wrk script: every request carries a parameter the list ignores but the answer cache keys on, so each one
-- is answered from the database, as the first read after a write is.
dofile("bench/service/report.lua")
local counter = 0
local thread_id = 0
local next_id = 0

setup = function(thread)
  next_id = next_id + 1
  thread:set("thread_id", next_id)
end

request = function()
  counter = counter + 1
  local sep = wrk.path:find("?", 1, true) and "&" or "?"
  return wrk.format(nil, wrk.path .. sep .. "n=" .. thread_id .. "-" .. counter)
end
