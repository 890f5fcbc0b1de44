-- The sieve of Eratosthenes over an array of Booleans, eight times.
local N = 1000000
local flags = {}
local count
for rep = 1, 8 do
  for i = 2, N do flags[i] = true end
  count = 0
  for i = 2, N do
    if flags[i] then
      count = count + 1
      local j = i + i
      while j <= N do
        flags[j] = false
        j = j + i
      end
    end
  end
end
print(count)
